/*
 * Keeps two in-memory lists behind a single mutex: one row per worker thread and one per table a
 * run works on. Each changing method reads its time from the caller's FonteHora before locking,
 * changes the rows under the lock, and calls avisar after releasing it, so the change callback
 * never runs with the mutex held. ReservarTabelasThreads checks the requested tables against rows
 * that are Running or Waiting and enters them as Waiting in the same locked step. Rows are matched
 * by claim key when both sides have one, else by name. Readers get copies, filtered or whole.
 */
#include "common/runtime/thread_registry.h"

#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_generators.h"
#include "common/text/table_list_line.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace {

// left() leaves a text shorter than the width whole; the widths are those noted on the row fields.
QString cortar(const QString& texto, int largura) { return texto.left(largura); }

// Neither handle ordering before the other means both share one owner. A row is therefore
// recognised as the same worker's even after the worker is gone and its handle has expired, and
// two empty handles also compare equal.
bool mesmoTrabalhador(const HandleTrabalhador& a, const HandleTrabalhador& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// A row and a table a run asks for: the same target table when their claim keys agree; by
// the name when either has none (a table of an unknown database may be any of that name).
bool mesmaTabela(const LinhaTabelaThread& linha, const ReservaTabela& tabela)
{
    // Two non-empty keys decide alone: the same name under different keys is a different table,
    // and different names under one key are the same table. Otherwise the exact, case-sensitive
    // names decide.
    if (!linha.reserva.isEmpty() && !tabela.chave.isEmpty())
        return linha.reserva == tabela.chave;
    return linha.TABELA == tabela.nome;
}

}  // namespace

FonteHora HoraDoServidor(DbConnection& conexao)
{
    // The connection is captured by reference, so the source must not be called once the
    // connection is gone. Every call asks the server anew, and an exception reaches the registry
    // method before that method takes its lock, so the lists stay unchanged.
    return [&conexao] { return GetDataHoraServidor(conexao); };
}

FonteHora HoraDoServidorOuLocal(DbConnection* conexao)
{
    // The pointer is captured by value; a null pointer goes straight to the local clock.
    return [conexao] {
        if (conexao) {
            try {
                return GetDataHoraServidor(*conexao);
            } catch (const std::exception& e) {
                // Only exceptions derived from std::exception are caught here; any other kind
                // leaves the source.
                RegistrarErroDescartado("HoraDoServidorOuLocal", e);   // the local clock then
            }
        }
        return QDateTime::currentDateTime();
    };
}

int RegistroThreads::novoNumeroExecucao()
{
    // Starts above the editors' fixed numbers; on the (theoretical) wrap it starts there again.
    for (;;) {
        // A compare-and-swap loop: compare_exchange_weak fails, and the loop retries, when another
        // thread moved the counter in between or on a spurious failure. The value before the step
        // is returned, so the counter starting at 11 gives 11, 12, 13 and so on; at INT_MAX that
        // value is returned and 11 is stored next.
        int atual = proximoNumero_.load();
        const int seguinte = atual == INT_MAX ? 11 : atual + 1;
        if (proximoNumero_.compare_exchange_weak(atual, seguinte))
            return atual;
    }
}

bool RegistroThreads::threadVisivel(const LinhaThread& linha) const
{
    // Rows with no status always show. Otherwise the status is looked for as a substring of
    // statusOcultos, ignoring case: with "Terminated;Suspended" a row "terminated" is hidden and a
    // row "Running" shown.
    if (!filtroThreads_ || linha.STATUS.isEmpty())
        return true;
    return !statusOcultos_.contains(linha.STATUS, Qt::CaseInsensitive);
}

bool RegistroThreads::tabelaVisivel(const LinhaTabelaThread& linha) const
{
    // With the filter on, only the selected thread's rows show.
    return !filtroTabelas_ || linha.THREAD == threadSelecionada_;
}

void RegistroThreads::avisar()
{
    // The callback is copied under the lock and called outside it. The mutex is not recursive, so
    // a callback that reads a snapshot would otherwise block on it, and a replacement set
    // meanwhile leaves this call's copy untouched.
    std::function<void()> aviso;
    {
        std::lock_guard lock(mutex_);
        aviso = aoAlterar_;
    }
    if (aviso)
        aviso();
}

void RegistroThreads::SetThreads(int _AThread, const HandleTrabalhador& _AThreadData, const QString& _ADescThread,
                                 const QString& _AStatus, const QString& _AClassThread, const FonteHora& _AHora,
                                 const QString& _APrioridade)
{
    // Read before locking, so a slow server round trip never holds the lock.
    const QDateTime agora = _AHora();
    const QString status = _AStatus.trimmed();
    {
        std::lock_guard lock(mutex_);
        LinhaThread* achada = nullptr;
        // Only rows visible through the thread filter are searched, and the first match in list
        // order is updated.
        for (LinhaThread& linha : threads_) {
            if (linha.THREAD != _AThread || !threadVisivel(linha))
                continue;
            // A finished row of another worker under the same number is history, not this thread.
            if (linha.STATUS == kStatusTerminated && !mesmoTrabalhador(linha.THREAD_DATA, _AThreadData))
                continue;
            achada = &linha;
            break;
        }
        if (achada) {
            achada->STATUS = cortar(status, 20);
            // Running clears the end time. Any other status, Suspended included, stamps it with
            // the current time, which a later Running clears again.
            achada->DATEFINTHREAD = status == kStatusRunning ? QDateTime() : agora;
        } else {
            // Description, class, priority, handle and start time are set only here; later calls
            // for the same row change only the status and the end time.
            LinhaThread nova;
            nova.THREAD = _AThread;
            nova.THREAD_DATA = _AThreadData;
            nova.DESCRICAO = cortar(_ADescThread.trimmed(), 50);
            nova.STATUS = cortar(status, 20);
            nova.CLASS_THREAD = cortar(_AClassThread.trimmed(), 50);
            nova.DATEINITHREAD = agora;
            nova.PRIORIDADE = cortar(_APrioridade.trimmed(), 50);
            threads_.push_back(std::move(nova));
        }
    }
    avisar();
}

void RegistroThreads::SetTabelasThreads(int _AThread, int _AOrdem, const QString& _ATabelaThread,
                                        const QString& _AStatus, const FonteHora& _AHora)
{
    const QDateTime agora = _AHora();
    // Trimmed and cut to 250 before comparing, like the stored names, so a name longer than the
    // column still finds its row.
    const QString tabela = cortar(_ATabelaThread.trimmed(), 250);
    const QString status = _AStatus.trimmed();
    {
        std::lock_guard lock(mutex_);
        // The filter is switched off so the changed row is in view.
        filtroTabelas_ = false;
        LinhaTabelaThread* achada = nullptr;
        // An unfinished row of the pair is taken and ends the search. A finished row is taken only
        // when the new status is Terminated too, and the search then goes on in case an unfinished
        // row follows. With rows A Terminated and B Waiting, both Terminated and Running go to B.
        // With A alone, Terminated restamps A while Running appends a new row.
        for (LinhaTabelaThread& linha : tabelas_) {
            if (linha.THREAD != _AThread || linha.TABELA != tabela)
                continue;
            // A finished row is never reopened: a new entry of the same key gets a row of its own.
            if (linha.STATUS == kStatusTerminated && status != kStatusTerminated)
                continue;
            achada = &linha;
            if (linha.STATUS != kStatusTerminated)
                break;
        }
        if (achada) {
            achada->STATUS = cortar(status, 40);
            // An order of 0 keeps the one the row has.
            if (_AOrdem != 0)
                achada->ORDEM = _AOrdem;
            // Only Running stamps the start and only Terminated the end; other statuses leave both
            // times as they are.
            if (status == kStatusRunning)
                achada->DATAHORAIN_TABELA = agora;
            else if (status == kStatusTerminated)
                achada->DATAHORAFIN_TABELA = agora;
        } else {
            LinhaTabelaThread nova;
            nova.THREAD = _AThread;
            nova.TABELA = tabela;
            nova.STATUS = cortar(status, 40);
            // The display key joins name and run number: CLIENTES with run 12 gives CLIENTES12. A
            // row entered here has no claim key, so requests match it by name alone.
            nova.CHAVE = cortar(tabela + QString::number(_AThread), 100);
            nova.ORDEM = _AOrdem;
            tabelas_.push_back(std::move(nova));
        }
    }
    avisar();
}

void RegistroThreads::SetFinTabelasThreads(int _AThread, const QString& _AStatus, const FonteHora& _AHora)
{
    const QDateTime agora = _AHora();
    const QString status = _AStatus.trimmed();
    {
        std::lock_guard lock(mutex_);
        filtroTabelas_ = false;
        for (LinhaTabelaThread& linha : tabelas_) {
            // Only this thread's unfinished rows change; finished rows are left as they are.
            if (linha.THREAD != _AThread || linha.STATUS == kStatusTerminated)
                continue;
            // Kept because the next line overwrites the status and the Suspended test below needs
            // the old one.
            const QString anterior = linha.STATUS;
            linha.STATUS = cortar(status, 40);
            if (status == kStatusTerminated)
                linha.DATAHORAFIN_TABELA = agora;
            // Resuming returns a table that never started to "Waiting". A thread that ends
            // finishes all its tables, started or not.
            else if (anterior == kStatusSuspended && linha.DATAHORAIN_TABELA.isNull())
                linha.STATUS = kStatusWaiting;
        }
    }
    avisar();
}

QString RegistroThreads::GetVerExTabThreads(const QString& _ATableName, const std::vector<LinhaTabelaThread>& tabelas)
{
    // An empty key makes every comparison go by name, so rows of that name under any claim key are
    // listed.
    return entradas(ReservaTabela{QString(), _ATableName}, tabelas);
}

QString RegistroThreads::entradas(const ReservaTabela& tabela, const std::vector<LinhaTabelaThread>& tabelas)
{
    QString resultado;
    for (const LinhaTabelaThread& linha : tabelas) {
        const QString status = linha.STATUS.trimmed();
        // Only Running and Waiting rows count; Suspended and Terminated rows of the table are not
        // listed and so do not block a new run.
        if (!mesmaTabela(linha, tabela) || (status != kStatusRunning && status != kStatusWaiting))
            continue;
        // Entries are joined by CRLF, each in the form "Tabela: CLIENTES Thread: 12 Status:
        // Running".
        if (!resultado.trimmed().isEmpty())
            resultado += QStringLiteral("\r\n");
        resultado += QStringLiteral("Tabela: ") + linha.TABELA.trimmed() + QStringLiteral(" ") +
                     QStringLiteral("Thread: ") + QString::number(linha.THREAD) + QStringLiteral(" ") +
                     QStringLiteral("Status: ") + status;
    }
    return resultado;
}

namespace {

// The tables of a list of "NAME(id)" lines, by name alone; a line without an id names none
// (empty).
QList<ReservaTabela> tabelasDasLinhas(const QString& tabelasSel)
{
    // Splits on CRLF, CR or LF and drops empty lines; the pattern is built once and shared.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QList<ReservaTabela> tabelas;
    for (const QString& bruta : tabelasSel.split(quebra, Qt::SkipEmptyParts)) {
        const QString linha = bruta.trimmed();
        // A line without "(" gives an entry with an empty name, which ReservarTabelasThreads skips
        // when entering rows.
        tabelas << ReservaTabela{QString(), linha.contains(QLatin1Char('(')) ? LerLinhaListaTabelas(linha).nome : QString()};
    }
    return tabelas;
}

}  // namespace

QString RegistroThreads::tabelasOcupadas(const QList<ReservaTabela>& pedidas, const std::vector<LinhaTabelaThread>& tabelas)
{
    QString resultado;
    for (const ReservaTabela& pedida : pedidas) {
        // Each requested table contributes its own entries, so a table listed twice appears twice
        // in the text.
        const QString achadas = entradas(pedida, tabelas);
        if (achadas.isEmpty())
            continue;
        if (!resultado.trimmed().isEmpty())
            resultado += QStringLiteral("\r\n");
        resultado += achadas;
    }
    return resultado;
}

QString RegistroThreads::GetValidaCnvTabela(const QString& _ATabelasSel) const
{
    return GetValidaCnvTabela(tabelasDasLinhas(_ATabelasSel));
}

QString RegistroThreads::GetValidaCnvTabela(const QList<ReservaTabela>& tabelas) const
{
    // A cursor of its own: the same rows, no filter.
    return tabelasOcupadas(tabelas, this->tabelas());
}

QString RegistroThreads::ReservarTabelasThreads(int _AThread, const QString& _ATabelasSel)
{
    return ReservarTabelasThreads(_AThread, tabelasDasLinhas(_ATabelasSel));
}

QString RegistroThreads::ReservarTabelasThreads(int _AThread, const QList<ReservaTabela>& tabelas)
{
    {
        // The check and the entry run under one lock, so no other registry call can enter a table
        // between them.
        std::lock_guard lock(mutex_);
        const QString ocupadas = tabelasOcupadas(tabelas, tabelas_);
        if (!ocupadas.trimmed().isEmpty())
            return ocupadas;
        filtroTabelas_ = false;
        for (const ReservaTabela& pedida : tabelas) {
            // Names are trimmed and cut to 250 as SetTabelasThreads does, so its later status
            // calls find these rows.
            const QString tabela = cortar(pedida.nome.trimmed(), 250);
            if (tabela.isEmpty())
                continue;
            // A table this run already has unfinished, or one listed twice, is entered only once.
            const bool jaEntrou = std::any_of(tabelas_.begin(), tabelas_.end(), [&](const LinhaTabelaThread& l) {
                return l.THREAD == _AThread && l.TABELA == tabela && l.STATUS != kStatusTerminated;
            });
            if (jaEntrou)
                continue;
            LinhaTabelaThread nova;
            nova.THREAD = _AThread;
            nova.TABELA = tabela;
            nova.STATUS = kStatusWaiting;
            nova.CHAVE = cortar(tabela + QString::number(_AThread), 100);
            // The trimmed claim key is kept so later requests compare by key; an empty key leaves
            // the row matched by name.
            nova.reserva = pedida.chave.trimmed();
            tabelas_.push_back(std::move(nova));
        }
    }
    avisar();
    // An empty text means every listed table was entered.
    return {};
}

void RegistroThreads::LimparThreadsFinalizadas()
{
    {
        std::lock_guard lock(mutex_);
        // Only finished rows the filters show are removed. With the table filter on, finished
        // tables of other threads stay. With "Terminated" among the hidden statuses, no finished
        // thread row is removed at all.
        std::erase_if(threads_, [this](const LinhaThread& l) { return threadVisivel(l) && l.STATUS == kStatusTerminated; });
        std::erase_if(tabelas_,
                      [this](const LinhaTabelaThread& l) { return tabelaVisivel(l) && l.STATUS == kStatusTerminated; });
    }
    avisar();
}

bool RegistroThreads::ExisteThreadExecutando() const
{
    std::lock_guard lock(mutex_);
    // Suspended or Waiting threads do not count.
    for (const LinhaThread& linha : threads_)
        if (linha.STATUS == kStatusRunning)
            return true;
    return false;
}

void RegistroThreads::setFiltroThreads(bool ativo, const QString& statusOcultos)
{
    {
        std::lock_guard lock(mutex_);
        filtroThreads_ = ativo;
        statusOcultos_ = statusOcultos;
    }
    avisar();
}

void RegistroThreads::setFiltroTabelas(bool ativo, int threadSelecionada)
{
    {
        std::lock_guard lock(mutex_);
        filtroTabelas_ = ativo;
        threadSelecionada_ = threadSelecionada;
    }
    avisar();
}

bool RegistroThreads::filtroTabelasAtivo() const
{
    std::lock_guard lock(mutex_);
    return filtroTabelas_;
}

std::vector<LinhaThread> RegistroThreads::threads() const
{
    std::lock_guard lock(mutex_);
    return threads_;
}

std::vector<LinhaThread> RegistroThreads::threadsVisiveis() const
{
    std::lock_guard lock(mutex_);
    std::vector<LinhaThread> visiveis;
    for (const LinhaThread& linha : threads_)
        if (threadVisivel(linha))
            visiveis.push_back(linha);
    return visiveis;
}

std::vector<LinhaTabelaThread> RegistroThreads::tabelas() const
{
    std::lock_guard lock(mutex_);
    return tabelas_;
}

std::vector<LinhaTabelaThread> RegistroThreads::tabelasVisiveis() const
{
    std::lock_guard lock(mutex_);
    std::vector<LinhaTabelaThread> visiveis;
    for (const LinhaTabelaThread& linha : tabelas_)
        if (tabelaVisivel(linha))
            visiveis.push_back(linha);
    return visiveis;
}

std::shared_ptr<ControleTrabalhador> RegistroThreads::trabalhador(int thread) const
{
    std::lock_guard lock(mutex_);
    // The newest row of that number is the live one.
    for (auto it = threads_.rbegin(); it != threads_.rend(); ++it)
        if (it->THREAD == thread)
            return it->THREAD_DATA.lock();
    return {};
}

void RegistroThreads::setAoAlterar(std::function<void()> aoAlterar)
{
    // Set under the lock because avisar copies it from any thread; a notification already copied
    // still calls the previous callback.
    std::lock_guard lock(mutex_);
    aoAlterar_ = std::move(aoAlterar);
}
