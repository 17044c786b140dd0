#include "engine/dsp/ZARZeroedFloatsHandOver.h"

#include <utility>

ZARZeroedFloatsHandOver::~ZARZeroedFloatsHandOver()
{
    delete offered.exchange (nullptr);
    freeGivenBack();
}

void ZARZeroedFloatsHandOver::offer (std::unique_ptr<ZARZeroedFloatsStock> stock)
{
    freeGivenBack();
    delete offered.exchange (stock.release());
}

ZARZeroedFloatsStock* ZARZeroedFloatsHandOver::take() noexcept
{
    return offered.load() != nullptr ? offered.exchange (nullptr) : nullptr;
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
