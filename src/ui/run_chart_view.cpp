#include "run_chart_view.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QVBoxLayout>

#include "analyzer/run_results.h"
#include "app/qt_text.h"
#include "run_chart_module.h"
#include "widget_subscriptions.h"
#include "window_texts.h"

namespace kvr {

namespace {

constexpr int kPictureScale = 2;

// In the chart's place when the module cannot draw it: what went wrong, for the user to report.
QLabel* unavailableNote(const QString& why, QWidget* parent) {
    auto* note = new QLabel(QString::fromLatin1(texts::kChartUnavailable) + why, parent);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->setFrameShape(QFrame::StyledPanel);
    return note;
}

}  // namespace

RunChartView::RunChartView(RunResults& results, QWidget* parent)
    : QWidget(parent),
      m_results(results),
      m_toggle(new QCheckBox(QString::fromLatin1(texts::kTransferViewCaption), this)),
      m_topRow(new QHBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_toggle->setObjectName(QStringLiteral("ChartTransferView"));
    m_toggle->setEnabled(false);
    m_topRow->addWidget(m_toggle);
    m_topRow->addStretch(1);
    column->addLayout(m_topRow);

    const OpenedRunChartCanvas opened = makeRunChartCanvas(this);
    m_canvas = opened.canvas;
    m_chartWidget = m_canvas != nullptr ? m_canvas->widget() : unavailableNote(opened.error, this);
    m_chartWidget->setObjectName(m_canvas != nullptr ? QStringLiteral("RunChart")
                                                     : QStringLiteral("RunChartUnavailable"));
    m_chartWidget->setAccessibleName(QString::fromLatin1(texts::kResultChartName));
    column->addWidget(m_chartWidget, 1);

    connect(m_toggle, &QCheckBox::toggled, this, [this] { refresh(Axes::Fit); });
    // A new run starts with its axes fitted to nothing yet, and a finished one gets them fitted to
    // its values; in between they only widen.
    keepWhileAlive(this, m_results.started.connect([this] { refreshLater(Axes::Fit); }));
    keepWhileAlive(this, m_results.finished.connect([this] { refreshLater(Axes::Fit); }));
    keepWhileAlive(this, m_results.stepAdded.connect([this](int) { refreshLater(Axes::Widen); }));
    refresh(Axes::Fit);
}

void RunChartView::addToTopRow(QWidget* widget) {
    m_topRow->addWidget(widget);
}

GrayscaleView RunChartView::view() const {
    return m_toggle->isChecked() ? GrayscaleView::MeasuredAgainstExpected : GrayscaleView::Deltas;
}

void RunChartView::refreshLater(Axes axes) {
    // Fitted wins: a fitted axis holds whatever a widened one would.
    m_pendingAxes = m_refreshPending && m_pendingAxes == Axes::Fit ? Axes::Fit : axes;
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &RunChartView::refreshPending, Qt::QueuedConnection);
}

void RunChartView::refreshPending() {
    if (m_refreshPending) {
        refresh(m_pendingAxes);
    }
}

void RunChartView::refresh(Axes axes) {
    m_refreshPending = false;
    m_toggle->setEnabled(m_results.kind() == RunKind::Grayscale);
    m_shown = runChart(m_results, view());
    if (m_canvas != nullptr) {
        m_canvas->draw(m_shown, axes);
        m_chartWidget->setAccessibleDescription(
            toQt(m_shown.note.empty() ? m_shown.title : m_shown.note));
    }
}

std::string RunChartView::png() {
    // The picture is asked for from a handler, before the event loop turns again.
    refreshPending();
    if (m_canvas == nullptr) {
        return {};
    }
    QPixmap picture(m_chartWidget->size() * kPictureScale);
    picture.setDevicePixelRatio(kPictureScale);
    picture.fill(palette().color(QPalette::Base));
    // The widget's own render draws what is on screen (a QGraphicsView's render, the scene alone).
    m_chartWidget->render(&picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

}  // namespace kvr
