// Holds a view's painting of its model's changes until the next turn of the event loop.
//
// Qt paints all of a window's dirty areas whenever one widget is repainted at once. While an
// analyzer run holds the event loop, the testfield is repainted at every step, and a result table
// changed by the run would be painted again inside each of those repaints. With this, the table's
// changes wait for the run to give the event loop back and are painted there, once.
#pragma once

class QAbstractItemModel;
class QAbstractItemView;

namespace kvr {

// Called before view->setModel(model), so that the pause is taken before the view's own reaction
// to each change, a changed cell included.
void paintModelChangesAtNextTurn(QAbstractItemView* view, const QAbstractItemModel* model);

}  // namespace kvr
