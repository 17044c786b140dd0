/*
 * Gives std::atomic the copying, comparison and juce::var conversion that juce::CachedValue needs
 * from its value type, with the memory orders fixed as template arguments.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// A value the message thread stores and the audio thread loads without a lock. Copyable so that
// juce::CachedValue can hold it.
template <typename T, std::memory_order loadOrder = std::memory_order_relaxed, std::memory_order storeOrder = std::memory_order_relaxed>
class ZARAtomicWrapper
{
public:
    ZARAtomicWrapper() = default;
    ZARAtomicWrapper (T initial)
        : value (initial) {}
    // std::atomic cannot be copied, so this loads the other value and starts a new atomic from it.
    // The copy is a snapshot and does not follow later stores.
    ZARAtomicWrapper (const ZARAtomicWrapper& other)
        : value (other.load()) {}

    ZARAtomicWrapper& operator= (const ZARAtomicWrapper& other)
    {
        // A load followed by a separate store: another thread may change either side in between.
        store (other.load());
        return *this;
    }

    T load() const noexcept { return value.load (loadOrder); }
    void store (T newValue) noexcept { value.store (newValue, storeOrder); }
    operator T() const noexcept { return load(); }

    bool operator== (const ZARAtomicWrapper& other) const noexcept { return load() == other.load(); }
    bool operator!= (const ZARAtomicWrapper& other) const noexcept { return load() != other.load(); }

private:
    std::atomic<T> value {};
};

namespace juce
{
template <typename T, std::memory_order loadOrder, std::memory_order storeOrder>
struct VariantConverter<ZARAtomicWrapper<T, loadOrder, storeOrder>>
{
    // The braces build the wrapper through its converting constructor from T.
    static ZARAtomicWrapper<T, loadOrder, storeOrder> fromVar (const var& v) { return { static_cast<T> (v) }; }
    static var toVar (const ZARAtomicWrapper<T, loadOrder, storeOrder>& w) { return var (w.load()); }
};
} // namespace juce
