#include "own_background.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace kvr {

namespace {

class BackgroundUnderWidget final : public QObject {
public:
    explicit BackgroundUnderWidget(QWidget* widget) : QObject(widget), m_widget(widget) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint: {
                if (m_under.isNull()) {
                    m_under = takeWhatLiesUnder();
                }
                QPainter painter(m_widget);
                painter.drawImage(0, 0, m_under);
                break;
            }
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::ParentChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
            case QEvent::EnabledChange:
            case QEvent::ActivationChange:
                m_under = QImage();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Each ancestor's own painting (its background and paint event, without its children) of the
    // widget's rectangle, from the window down, as Qt would paint them before the widget.
    QImage takeWhatLiesUnder() const {
        const qreal ratio = m_widget->devicePixelRatioF();
        // Opaque, as the window's own backing store is, so that the colours blend the same; the
        // window paints all of it first.
        QImage under(m_widget->size() * ratio, QImage::Format_RGB32);
        under.setDevicePixelRatio(ratio);
        under.fill(Qt::white);
        QList<QWidget*> ancestors;
        for (QWidget* ancestor = m_widget->parentWidget(); ancestor != nullptr;
             ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
            ancestors.prepend(ancestor);
        }
        for (QWidget* ancestor : ancestors) {
            const QRect place(m_widget->mapTo(ancestor, QPoint(0, 0)), m_widget->size());
            // Qt fills an ancestor's background only for a window or where it fills itself.
            const bool fills = ancestor->isWindow() || ancestor->autoFillBackground();
            ancestor->render(&under, QPoint(0, 0), QRegion(place),
                             fills ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        }
        return under;
    }

    QWidget* m_widget;
    QImage m_under;
};

}  // namespace

void paintOwnBackground(QWidget* widget) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(new BackgroundUnderWidget(widget));
}

}  // namespace kvr
