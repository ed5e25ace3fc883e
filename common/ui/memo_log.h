#pragma once
// A log memo: the multi-line text to which routines append lines as they work (the run
// log of a frame, the log of a saved script). The desktop binds it to a text control on
// the GUI thread; the service and the tests keep the lines in memory. Appending must be
// cheap and must never throw.
#include <QString>
#include <QStringList>
#include <mutex>

class MemoLog {
public:
    virtual ~MemoLog() = default;
    virtual void adicionar(const QString& linha) = 0;   // Lines.Add
};

// Lines kept in memory; safe to fill from one thread while another reads a copy.
class MemoLista : public MemoLog {
public:
    void adicionar(const QString& linha) override
    {
        std::lock_guard lock(mutex_);
        linhas_ << linha;
    }
    QStringList linhas() const
    {
        std::lock_guard lock(mutex_);
        return linhas_;
    }
    void limpar()
    {
        std::lock_guard lock(mutex_);
        linhas_.clear();
    }

private:
    mutable std::mutex mutex_;
    QStringList linhas_;
};
