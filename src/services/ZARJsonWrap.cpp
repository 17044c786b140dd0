/*
 * Fills an empty object key by key; no pairs give {}, and the output is sorted by key.
 */
#include "services/ZARJsonWrap.h"

#include <stdexcept>

ZARJsonWrap::ZARJsonWrap (std::initializer_list<Pair> pairs)
    : object (nlohmann::json::object())
{
    for (const auto& [key, value] : pairs)
        object[key] = value;

    if (! object.is_object())
        throw std::invalid_argument ("ZARJsonWrap must be constructed with an object");
}
