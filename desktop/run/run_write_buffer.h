#pragma once
// What a running conversion writes to the run frame, stored until the GUI thread paints
// it. The run calls these from its worker thread; they only store (atomics, a locked
// list of log lines) and never touch a widget nor wait for the GUI thread. The frame's
// paint timer reads them about ten times a second on the GUI thread (RunControlsPainter).
//
// One SharedLogBuffer serves every run of the frame, so that lines of runs that write at
// once keep the order in which they were written. Each run gets a RunWriteBuffer of its
// own (labels, gauge, timer and the table's figures), so that two runs at once never
// mix their figures. The run holds both by shared ownership until it ends, so the frame
// may close while it still writes.
#include "engine/run/run_frame_controls.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

// The run log's lines not yet painted.
class SharedLogBuffer : public MemoLog {
public:
    void adicionar(const QString& linha) override;
    // The lines written since the last call, oldest first.
    QStringList takeLines();

private:
    std::mutex mutex_;
    QStringList pending_;
};

// The state of one run's labels, gauge and timer, as last written.
class RunWriteBuffer : public std::enable_shared_from_this<RunWriteBuffer> {
public:
    struct GaugeState {
        bool visible = false;
        int max = 0;
        int progress = 0;
        QString text;
    };

    static std::shared_ptr<RunWriteBuffer> create();

    // The controls to hand to a run: the shared log and this buffer's adapters, each
    // keeping the whole buffer alive.
    ControlesExecucao controls(const std::shared_ptr<SharedLogBuffer>& log);

    bool label1Visible() const { return label1_.load(); }
    bool label4Visible() const { return label4_.load(); }
    GaugeState gauge() const;
    bool timerEnabled() const { return timer_.load(); }
    // Increases each time the run switches its timer on (a table starts), across every
    // buffer: the frame shows the figures of the run whose table started last.
    quint64 tableStartOrder() const { return tableStart_.load(); }
    const ProgressoConversao& progress() const { return progress_; }

private:
    RunWriteBuffer() = default;
    class Visibility;
    class Gauge;
    class Timer;

    std::atomic<bool> label1_{false};
    std::atomic<bool> label4_{false};
    std::atomic<bool> gaugeVisible_{false};
    std::atomic<int> gaugeMax_{0};
    std::atomic<int> gaugeProgress_{0};
    mutable std::mutex textMutex_;
    QString gaugeText_;
    std::atomic<bool> timer_{false};
    std::atomic<quint64> tableStart_{0};
    ProgressoConversao progress_;
};
