// The splitter between a view's picture and the data panel below it (the
// result bar and table): the user drags the bar between them to give the
// table more rows.
#pragma once

#include <QLayout>
#include <QVariant>
#include <QSplitter>
#include <QWidget>

#include <algorithm>

// Sizes the data panel (the splitter's second widget) to what its contents
// ask for: exactly that once the table is hidden; at least that while it is
// shown (keepLarger), so a height the user dragged to is kept, also across
// hiding and showing (rememberOnShrink: the height before hiding is the
// one to give back; a refit at a new width leaves it).
inline void fitDataPanel(QWidget *data, bool keepLarger, bool rememberOnShrink = true)
{
    auto *split = data ? qobject_cast<QSplitter *>(data->parentWidget()) : nullptr;
    if (!split || split->count() != 2 || split->widget(1) != data)
        return;
    const QList<int> sizes = split->sizes();
    const int total = sizes.at(0) + sizes.at(1);
    if (total <= 0)
        return;
    if (data->layout())
        data->layout()->activate();
    // The height the table had when it was hidden, given back when shown.
    static const char kShownHeight[] = "dataPanelShownHeight";
    // (the height at the panel's width: its bar may take two rows)
    int wanted = data->hasHeightForWidth() ? data->heightForWidth(split->width()) : data->sizeHint().height();
    if (keepLarger) {
        wanted = std::max({wanted, sizes.at(1), data->property(kShownHeight).toInt()});
        data->setProperty(kShownHeight, QVariant()); // given back once
    } else if (rememberOnShrink) {
        data->setProperty(kShownHeight, sizes.at(1));
    }
    wanted = std::max(0, std::min(wanted, total - split->widget(0)->minimumSizeHint().height()));
    split->setSizes({total - wanted, wanted});
}
