// Ties subscriptions to the panel model to the lifetime of a Qt object, so that a model which
// outlives its widgets never calls into a destroyed one.
#pragma once

#include <QObject>

#include "panel/notifier.h"

namespace kvr {

// The subscription ends when owner is destroyed.
void keepWhileAlive(QObject* owner, Subscription subscription);

}  // namespace kvr
