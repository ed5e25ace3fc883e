/*
 * Stores what a run writes from its worker thread: a locked list of log lines, and adapters that
 * turn the run's label, gauge and timer calls into atomic writes on one RunWriteBuffer, which the
 * GUI thread reads later.
 */
#include "desktop/run/run_write_buffer.h"

#include <type_traits>

namespace {
std::atomic<quint64> tableStarts{0};
}

void SharedLogBuffer::adicionar(const QString& linha)
{
    std::lock_guard lock(mutex_);
    pending_ << linha;
}

QStringList SharedLogBuffer::takeLines()
{
    std::lock_guard lock(mutex_);
    QStringList lines;
    // Swapping under the lock hands back every pending line and empties the list, so no line is
    // returned twice.
    lines.swap(pending_);
    return lines;
}

class RunWriteBuffer::Visibility : public ControleVisivel {
public:
    explicit Visibility(std::atomic<bool>& flag) : flag_(flag) {}
    void setVisible(bool visivel) override { flag_.store(visivel); }

private:
    std::atomic<bool>& flag_;
};

class RunWriteBuffer::Gauge : public TGauge {
public:
    explicit Gauge(RunWriteBuffer& b) : b_(b) {}
    void setVisible(bool visivel) override { b_.gaugeVisible_.store(visivel); }
    void setMaxValue(int valor) override { b_.gaugeMax_.store(valor); }
    void setProgress(int valor) override { b_.gaugeProgress_.store(valor); }
    void AddProgress(int n) override { b_.gaugeProgress_.fetch_add(n); }
    void setTexto(const QString& texto) override
    {
        std::lock_guard lock(b_.textMutex_);
        // The text is not atomic, so gauge() reads it under the same mutex.
        b_.gaugeText_ = texto;
    }

private:
    RunWriteBuffer& b_;
};

class RunWriteBuffer::Timer : public ControleTimer {
public:
    explicit Timer(RunWriteBuffer& b) : b_(b) {}
    void setEnabled(bool ativo) override
    {
        // Pre-increment on the shared counter means the first start anywhere gets 1, so 0 means
        // this buffer's run never started a table.
        if (ativo)
            b_.tableStart_.store(++tableStarts);
        b_.timer_.store(ativo);
    }

private:
    RunWriteBuffer& b_;
};

std::shared_ptr<RunWriteBuffer> RunWriteBuffer::create()
{
    // Every buffer is made here, inside a shared_ptr, which shared_from_this in controls needs.
    return std::shared_ptr<RunWriteBuffer>(new RunWriteBuffer());
}

ControlesExecucao RunWriteBuffer::controls(const std::shared_ptr<SharedLogBuffer>& log)
{
    // Each adapter owns its object and shares the buffer's lifetime: the run may outlive
    // the frame and this buffer's other holders.
    auto self = shared_from_this();
    auto keep = [self](auto* adapter) {
        using T = std::remove_pointer_t<decltype(adapter)>;
        // The deleter captures self, so the buffer outlives every adapter.
        return std::shared_ptr<T>(adapter, [self](T* p) { delete p; });
    };
    ControlesExecucao c;
    c.MemLogs = log;
    c.Label1 = keep(new Visibility(label1_));
    c.Label4 = keep(new Visibility(label4_));
    c.GaugeExecCv = keep(new Gauge(*this));
    c.Timer1 = keep(new Timer(*this));
    // This is the aliasing constructor: it points at progress_ but owns the whole buffer.
    c.progresso = std::shared_ptr<ProgressoConversao>(self, &progress_);
    return c;
}

RunWriteBuffer::GaugeState RunWriteBuffer::gauge() const
{
    GaugeState s;
    s.visible = gaugeVisible_.load();
    s.max = gaugeMax_.load();
    s.progress = gaugeProgress_.load();
    std::lock_guard lock(textMutex_);
    s.text = gaugeText_;
    return s;
}
