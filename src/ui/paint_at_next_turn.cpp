/*
 * Switches off the viewport's updates at a model change and switches them on again from a zero
 * timer, so a burst of changes ends in one repaint.
 */
#include "paint_at_next_turn.h"

#include <QAbstractItemView>
#include <QTimer>

namespace kvr {

void paintModelChangesAtNextTurn(QAbstractItemView* view, const QAbstractItemModel* model) {
    auto holdUntilNextTurn = [view] {
        QWidget* viewport = view->viewport();
        // Ten changes in one turn start one timer: the first disables updates and the other nine
        // return here. Updates disabled elsewhere are likewise left alone.
        if (!viewport->updatesEnabled()) {
            return;
        }
        viewport->setUpdatesEnabled(false);
        // Enabling the updates again repaints the whole viewport, in that turn.
        QTimer::singleShot(0, viewport, [viewport] { viewport->setUpdatesEnabled(true); });
    };
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, view, holdUntilNextTurn);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, view, holdUntilNextTurn);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, view, holdUntilNextTurn);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, view, holdUntilNextTurn);
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, view, holdUntilNextTurn);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, holdUntilNextTurn);
}

}  // namespace kvr
