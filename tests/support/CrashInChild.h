#pragma once

#include <cerrno>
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

    // A signal may interrupt the wait before the child is reaped; its status is only valid after.
    int status = 0;
    while (waitpid (child, &status, 0) == -1 && errno == EINTR)
    {
    }
    return status;
}
