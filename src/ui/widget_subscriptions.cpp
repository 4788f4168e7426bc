#include "widget_subscriptions.h"

#include <vector>

namespace kvr {

namespace {

// A plain child object: Qt deletes it with its parent, and its subscriptions end with it.
class SubscriptionHolder final : public QObject {
public:
    explicit SubscriptionHolder(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("kvrSubscriptions"));
    }
    std::vector<Subscription> subscriptions;
};

SubscriptionHolder* holderOf(QObject* owner) {
    for (QObject* child : owner->children()) {
        if (auto* holder = dynamic_cast<SubscriptionHolder*>(child)) {
            return holder;
        }
    }
    return new SubscriptionHolder(owner);
}

}  // namespace

void keepWhileAlive(QObject* owner, Subscription subscription) {
    holderOf(owner)->subscriptions.push_back(std::move(subscription));
}

}  // namespace kvr
