// MariaDB/MySQL: record statements sent as groups, one round trip each; while the server
// runs one group the next is made. A failed statement is known by its position; the
// statements after it never ran and go out again with the next group.
#include "dbaccess/script/statement_splitter.h"
#include "engine/record/record_batch_sending.h"

#include <iterator>

namespace {

constexpr std::size_t kRegistrosPorGrupo = 100;

}  // namespace

qsizetype LoteRegistros::EnvioMariaDb::bytesNoGrupo(const Pendente& p)
{
    // UTF-8 takes three bytes at most per UTF-16 unit; and the ";".
    return p.recusa.isEmpty() ? 3 * p.tamanho + 1 : 0;
}

std::optional<qsizetype> LoteRegistros::EnvioMariaDb::aceita(const QString& comando) const
{
    if (!ComandoDeGravacao(comando))
        return std::nullopt;
    return ComandoUnico(comando, DialetoScript::MySQL);
}

void LoteRegistros::EnvioMariaDb::incluir(Pendente registro, std::deque<Pronto>& prontos)
{
    const qsizetype bytes = bytesNoGrupo(registro);
    if (!montando_.empty() && (montando_.size() >= kRegistrosPorGrupo || bytesMontando_ + bytes > limiteBytes_))
        girar(prontos);
    bytesMontando_ += bytes;
    montando_.push_back(std::move(registro));
}

void LoteRegistros::EnvioMariaDb::concluir(std::deque<Pronto>& prontos)
{
    while (!emVoo_.empty() || !montando_.empty())
        girar(prontos);
}

void LoteRegistros::EnvioMariaDb::abandonar() noexcept
{
    if (grupo_.inFlight())
        grupo_.read(0);
    emVoo_.clear();
    montando_.clear();
    bytesMontando_ = 0;
}

void LoteRegistros::EnvioMariaDb::girar(std::deque<Pronto>& prontos)
{
    // A record of the group that failed keeps the next group back: the run takes that
    // failure first, and may ask the server whether it is still there or end the table,
    // which it can only do on a connection with nothing in flight.
    if (!emVoo_.empty() && receber(prontos))
        return;
    enviarMontando(prontos);
}

bool LoteRegistros::EnvioMariaDb::receber(std::deque<Pronto>& prontos)
{
    int comandos = 0;
    for (const Pendente& p : emVoo_)
        comandos += p.recusa.isEmpty() ? 1 : 0;
    const MariaDbStatementGroup::Outcome r = grupo_.read(comandos);
    std::vector<Pendente> grupo = std::move(emVoo_);
    emVoo_.clear();
    int corretos = 0;
    bool falhou = false;
    std::size_t i = 0;
    for (; i < grupo.size(); ++i) {
        const Pendente& p = grupo[i];
        if (!p.recusa.isEmpty()) {
            falhou = true;
            prontos.push_back({p.comando, p.recusa});
        } else if (corretos < r.succeeded) {
            ++corretos;
            prontos.push_back({p.comando, std::nullopt});
        } else {
            break;
        }
    }
    if (i == grupo.size())
        return falhou;
    if (r.unknownRest) {
        for (; i < grupo.size(); ++i)
            prontos.push_back({grupo[i].comando, grupo[i].recusa.isEmpty() ? r.error : grupo[i].recusa});
        return true;
    }
    // The one that failed; the server ran none after it: they go out again, before the
    // records taken since.
    prontos.push_back({grupo[i].comando, r.error});
    for (std::size_t j = grupo.size(); j > i + 1; --j) {
        bytesMontando_ += bytesNoGrupo(grupo[j - 1]);
        montando_.push_front(std::move(grupo[j - 1]));
    }
    return true;
}

void LoteRegistros::EnvioMariaDb::enviarMontando(std::deque<Pronto>& prontos)
{
    if (montando_.empty())
        return;
    // One group from the front: records sent again after a failure come before those
    // taken since, and together they may be more than a group holds.
    std::size_t quantos = 0;
    qsizetype bytes = 0;
    while (quantos < montando_.size() && quantos < kRegistrosPorGrupo) {
        const qsizetype b = bytesNoGrupo(montando_[quantos]);
        if (quantos > 0 && bytes + b > limiteBytes_)
            break;
        bytes += b;
        ++quantos;
    }
    QByteArray texto;
    texto.reserve(bytes);
    int comandos = 0;
    for (std::size_t k = 0; k < quantos; ++k) {
        const Pendente& p = montando_[k];
        if (!p.recusa.isEmpty())
            continue;
        texto += QStringView(p.comando).left(p.tamanho).toUtf8();
        texto += ';';
        ++comandos;
    }
    const QString erro = comandos > 0 ? grupo_.send(texto) : QString();
    const auto fim = montando_.begin() + static_cast<std::ptrdiff_t>(quantos);
    if (comandos == 0 || !erro.isEmpty()) {
        // Only refused records, or a connection that is gone: every outcome is known now.
        for (auto it = montando_.begin(); it != fim; ++it)
            prontos.push_back({it->comando, it->recusa.isEmpty() ? erro : it->recusa});
    } else {
        emVoo_.assign(std::make_move_iterator(montando_.begin()), std::make_move_iterator(fim));
    }
    montando_.erase(montando_.begin(), fim);
    bytesMontando_ -= bytes;
}
