/*
 * Builds the history panel from top to bottom: a heading with the record value, the recording
 * buttons, the list, and the buttons that delete or send entries. The controls are bound to
 * members of the HistoryList passed in, so this code only arranges them and handles no clicks
 * itself. historyColumns supplies the list's headings, alignments and widths.
 */
#include "history_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accessibility.h"
#include "history/history_list.h"
#include "list_box_view.h"
#include "widget_factory.h"
#include "window_texts.h"

namespace kvr {

namespace {

ListBoxView::Options historyColumns() {
    ListBoxView::Options options;
    for (int c = 0; c < HistoryList::kColumnCount; ++c) {
        // The level columns are centred; the pattern column keeps the default alignment.
        const Qt::Alignment alignment =
            c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        options.columns.push_back({QString::fromLatin1(texts::kHistoryHeadings[c]), alignment});
    }
    // The widths are copied whole, while the loop above counts to kColumnCount. A new column
    // therefore needs both a heading and a width, in the same order.
    options.columnWidths.assign(std::begin(texts::kHistoryColumnWidths),
                                std::end(texts::kHistoryColumnWidths));
    options.showHeadings = true;
    // The hint below the list tells the user about dragging, so the two belong together.
    options.reorderable = true;
    return options;
}

}  // namespace

QWidget* buildHistoryBox(HistoryList& history, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->addWidget(factory.heading(texts::kHistory, box));
    top->addStretch(1);
    QLabel* recordCaption = factory.text(texts::kRecord, box);
    top->addWidget(recordCaption);
    QLabel* record = factory.label(history.Record, "Record", box);
    // The minimum of 70 pixels keeps the label from shrinking with a short value and shifting the
    // caption beside it.
    record->setMinimumWidth(70);
    // The description is taken from the visible caption, so the two cannot drift apart in wording.
    describeValue(record, recordCaption->text());
    top->addWidget(record);
    column->addLayout(top);

    auto* recordButtons = new QHBoxLayout;
    recordButtons->addWidget(factory.button(history.RecordUser_PB, "RecordUser_PB", box));
    recordButtons->addWidget(factory.button(history.RecordAll_PB, "RecordAll_PB", box));
    column->addLayout(recordButtons);

    auto* list = new ListBoxView(history.User_LB, historyColumns(), box);
    list->setObjectName(QStringLiteral("User_LB"));
    list->setAccessibleName(QString::fromLatin1(texts::kHistoryListName));
    // The list alone has a stretch factor, so it takes the spare height while the rows of buttons
    // keep theirs.
    column->addWidget(list, 1);
    QLabel* hint = factory.text(texts::kDragHint, box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);

    // Three columns, with the middle cell of the first row left empty: the two delete buttons
    // stand apart at the sides, and Send_PB sits between SendPrev_PB and SendNext_PB. The buttons
    // are created row by row, which is also the order in which Tab reaches them.
    auto* buttons = new QGridLayout;
    buttons->addWidget(factory.button(history.Delete_PB, "Delete_PB", box), 0, 0);
    buttons->addWidget(factory.button(history.DeleteAll_PB, "DeleteAll_PB", box), 0, 2);
    buttons->addWidget(factory.button(history.SendPrev_PB, "SendPrev_PB", box), 1, 0);
    buttons->addWidget(factory.button(history.Send_PB, "Send_PB", box), 1, 1);
    buttons->addWidget(factory.button(history.SendNext_PB, "SendNext_PB", box), 1, 2);
    column->addLayout(buttons);
    return box;
}

}  // namespace kvr
