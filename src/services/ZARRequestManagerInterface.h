#pragma once

#include "services/ZARRequestBase.h"

#include <memory>

class ZARRequestManagerInterface
{
public:
    virtual ~ZARRequestManagerInterface() = default;

    virtual void addRequest (std::shared_ptr<ZARRequestBase> request) = 0;
};
