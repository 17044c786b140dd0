#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>

// Builds a JSON object from (key, value) pairs in order; a later pair replaces an earlier one of the same key.
class ZARJsonWrap
{
public:
    using Pair = std::pair<std::string, nlohmann::json>;

    ZARJsonWrap (std::initializer_list<Pair> pairs);

    operator nlohmann::json() const { return object; }

private:
    nlohmann::json object;
};
