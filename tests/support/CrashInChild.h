#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Forks a child that does nothing but dereference a null pointer; returns its wait status.
inline int crashInChild()
{
    const pid_t child = fork();
    if (child == 0)
    {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
        _exit (0);
    }

    int status = 0;
    waitpid (child, &status, 0);
    return status;
}
