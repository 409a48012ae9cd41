#include "ticks.h"

#include <chrono>
#include <ratio>
#include <utility>

namespace toolkit {
namespace {

using Step = std::chrono::duration<std::int64_t, std::ratio<1, 64>>;

std::uint32_t systemTicks()
{
    static const auto start = std::chrono::steady_clock::now();
    return ticksToMilliseconds(std::chrono::duration_cast<Step>(std::chrono::steady_clock::now() - start).count());
}

TickSource& source()
{
    static TickSource current = systemTicks;
    return current;
}

}  // namespace

std::uint32_t tickCount()
{
    return source()();
}

std::uint32_t ticksToMilliseconds(std::int64_t steps)
{
    return static_cast<std::uint32_t>(steps * 1000 / Step::period::den);
}

TickSource replaceTickSource(TickSource replacement)
{
    return std::exchange(source(), std::move(replacement));
}

}  // namespace toolkit
