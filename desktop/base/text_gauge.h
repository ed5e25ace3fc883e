#pragma once
// TGauge: the progress gauge of the run frame and of the step-4 frame. A bar (or pie,
// needle, text only) that draws a text of the caller's in its middle instead of the
// percentage; the text is light over the filled part and dark over the rest, so that it
// reads on both. Painted off-screen and copied in one operation. GUI thread only: a running conversion stores its progress
// in the run's controls and a GUI timer copies it here.
#include "common/ui/desktop_services.h"

#include <QColor>
#include <QWidget>

class TextGauge : public QWidget, public TGauge {
    Q_OBJECT
public:
    enum class Kind { TextOnly, HorizontalBar, VerticalBar, Pie, Needle };
    enum class Border { None, Single };

    explicit TextGauge(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind k);
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    void setMinValue(int valor);
    void setMaxValue(int valor) override;
    int progress() const { return progress_; }
    void setProgress(int valor) override;
    void AddProgress(int n) override { setProgress(progress_ + n); }
    QColor foreColor() const { return fore_; }
    QColor backColor() const { return back_; }
    void setForeColor(const QColor& cor);
    void setBackColor(const QColor& cor);
    Border borderStyle() const { return border_; }
    void setBorderStyle(Border b);
    bool showText() const { return showText_; }
    void setShowText(bool mostrar);
    // The percentage done, 0..100, rounded down.
    int percentDone() const;

    QString texto() const { return texto_; }
    // Stores the text when it differs and repaints at once in every case.
    void setTexto(const QString& texto) override;
    // What the gauge writes in its middle: the text, or the percentage as "N%".
    QString shownText() const;
    // How many times the gauge was painted (repaints are synchronous).
    int paintCount() const { return paintCount_; }

    void setVisible(bool visivel) override { QWidget::setVisible(visivel); }
    QSize sizeHint() const override { return {200, 19}; }

    // The whole picture as painted.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_ = Kind::HorizontalBar;
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    QColor fore_ = QColor(128, 128, 128);
    QColor back_;
    Border border_ = Border::None;
    bool showText_ = true;
    QString texto_;
    int paintCount_ = 0;
};
