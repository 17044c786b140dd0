#include "engine/dsp/ZARZeroedFloatsHandOver.h"

#include <utility>

ZARZeroedFloatsHandOver::~ZARZeroedFloatsHandOver()
{
    delete offered.exchange (nullptr);
    freeGivenBack();
}

void ZARZeroedFloatsHandOver::offer (std::unique_ptr<ZARZeroedFloatsStock> stock, double madeFor)
{
    freeGivenBack();
    stock->madeFor = madeFor;
    delete offered.exchange (stock.release());
}

ZARZeroedFloatsStock* ZARZeroedFloatsHandOver::take (double wantedFor) noexcept
{
    auto* stock = offered.load() != nullptr ? offered.exchange (nullptr) : nullptr;
    if (stock == nullptr || stock->madeFor == wantedFor)
        return stock;

    // Made for another prepare (one whose request has not arrived yet): offered again, unless a newer
    // stock was offered meanwhile, and then it is only given back to be freed.
    ZARZeroedFloatsStock* none = nullptr;
    if (! offered.compare_exchange_strong (none, stock))
        giveBack (stock);
    return nullptr;
}

void ZARZeroedFloatsHandOver::giveBack (ZARZeroedFloatsStock* stock) noexcept
{
    if (stock == nullptr)
        return;

    stock->next = givenBack.load();
    while (! givenBack.compare_exchange_weak (stock->next, stock))
    {
    }
}

void ZARZeroedFloatsHandOver::freeGivenBack()
{
    for (auto* stock = givenBack.exchange (nullptr); stock != nullptr;)
        delete std::exchange (stock, stock->next);
}
