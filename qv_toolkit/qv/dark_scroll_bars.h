#pragma once

#include <QAbstractScrollArea>

#include <type_traits>

namespace qv {

namespace detail {
void dark_scroll_bars(QAbstractScrollArea* area);
}

// Gives both scroll bars of a scroll area thin dark bars without arrow
// buttons. The fusion style behind them is owned by the area.
template<typename area_type>
void dark_scroll_bars(area_type* area)
{
    static_assert(std::is_base_of_v<QAbstractScrollArea, area_type>, "dark_scroll_bars needs a scroll area");
    detail::dark_scroll_bars(area);
}

} // namespace qv
