#include "own_background.h"

#include <cmath>

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace kvr {

namespace {

// What the field's panel was drawn from: the same inputs draw the same pixels.
struct PanelInputs {
    QRect rect;
    QStyle::State state;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qint64 palette = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    int features = 0;

    static PanelInputs of(const QStyleOption& option) {
        PanelInputs inputs{option.rect, option.state, option.direction, option.palette.cacheKey()};
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
            inputs.lineWidth = frame->lineWidth;
            inputs.midLineWidth = frame->midLineWidth;
            inputs.features = static_cast<int>(frame->features);
        }
        return inputs;
    }

    bool operator==(const PanelInputs&) const = default;
};

class BackgroundUnderWidget final : public QObject {
public:
    explicit BackgroundUnderWidget(QWidget* widget) : QObject(widget), m_widget(widget) {}

    const QWidget* widget() const { return m_widget; }

    // What the widget's ancestors paint under it, taken at its first paint after a change. A window
    // moved onto a screen of another pixel ratio sends the widget no event that would say so. The
    // panel's picture is drawn on a copy of this one, so it goes when this one is taken again.
    const QImage& under() {
        if (m_under.isNull() || m_under.devicePixelRatio() != m_widget->devicePixelRatioF()) {
            m_under = takeWhatLiesUnder();
            m_withPanel = QImage();
        }
        return m_under;
    }

    // What lies under the widget with its panel drawn on it by `drawPanel`, kept while the
    // panel's inputs stay the same.
    template <typename DrawPanel>
    const QImage& underWithPanel(const QStyleOption& option, DrawPanel drawPanel) {
        const PanelInputs inputs = PanelInputs::of(option);
        const QImage& base = under();
        if (m_withPanel.isNull() || !(inputs == m_panelInputs)) {
            m_withPanel = base.copy();
            QPainter painter(&m_withPanel);
            drawPanel(painter);
            m_panelInputs = inputs;
        }
        return m_withPanel;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint:
                // Once the panel is on the picture, the panel's drawing puts all of it down.
                if (m_withPanel.isNull()) {
                    QPainter painter(m_widget);
                    painter.drawImage(0, 0, under());
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::ParentChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
            case QEvent::EnabledChange:
            case QEvent::ActivationChange:
                m_under = QImage();
                m_withPanel = QImage();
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
    QImage m_withPanel;
    PanelInputs m_panelInputs;
};

// The widget's own style, but its line-edit panel (the frame with its antialiased rounded corners,
// most of a repaint's time) is drawn once onto the picture of what lies under the field and put
// down whole after that. The picture covers the whole field, as the paint event's first drawing
// does, so the pixels are those the panel drawn over the field's background gives.
class PanelOnceStyle final : public QProxyStyle {
public:
    PanelOnceStyle(QStyle* base, BackgroundUnderWidget& background)
        : QProxyStyle(base), m_background(&background) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelLineEdit || m_background.isNull() ||
            widget != m_background->widget()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!drawsAsOnTheField(*painter, *widget)) {
            // What lies under the field may not have been put down for this paint.
            painter->drawImage(0, 0, m_background->under());
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->drawImage(0, 0, m_background->underWithPanel(*option, [&](QPainter& onPicture) {
            QProxyStyle::drawPrimitive(element, option, &onPicture, widget);
        }));
    }

private:
    // The picture holds the field's pixels one for one: a painter that scales them otherwise than
    // by the screen's pixel ratio, turns them, shifts them by part of a pixel or paints at another
    // pixel ratio draws the panel itself, as it does where the ratio makes no whole number of
    // pixels of the field's size.
    static bool drawsAsOnTheField(const QPainter& painter, const QWidget& widget) {
        const qreal ratio = widget.devicePixelRatioF();
        const QTransform transform = painter.deviceTransform();
        const bool ratioOnly = transform.type() <= QTransform::TxScale &&
                               transform.m11() == ratio && transform.m22() == ratio;
        const bool wholePixels = std::floor(transform.dx()) == transform.dx() &&
                                 std::floor(transform.dy()) == transform.dy();
        const QSizeF pixels = QSizeF(widget.size()) * ratio;
        const bool wholeSize = pixels == QSizeF(pixels.toSize());
        return ratioOnly && wholePixels && wholeSize && painter.device() != nullptr &&
               painter.device()->devicePixelRatioF() == ratio;
    }

    QPointer<BackgroundUnderWidget> m_background;
};

}  // namespace

void paintOwnBackground(QWidget* widget) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    auto* background = new BackgroundUnderWidget(widget);
    widget->installEventFilter(background);
    // A fresh instance of the widget's style to stand behind the proxy, which owns it; a style
    // that cannot be made again leaves the panel drawn at every repaint.
    if (QStyle* base = QStyleFactory::create(widget->style()->name())) {
        auto* style = new PanelOnceStyle(base, *background);
        style->setParent(widget);
        widget->setStyle(style);
    }
}

}  // namespace kvr
