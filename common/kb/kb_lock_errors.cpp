/*
 * Reads the Firebird status code that the Qt driver reports as nativeErrorCode and sorts it into
 * lock conflicts and rows taken by another transaction.
 */
#include "common/kb/kb_lock_errors.h"

#include <ibase.h>

namespace {

// A missing or non-numeric code becomes 0, which matches none of the codes tested below.
qlonglong codigoDoErro(const QSqlError& erro)
{
    bool ok = false;
    const qlonglong codigo = erro.nativeErrorCode().toLongLong(&ok);
    return ok ? codigo : 0;
}

}  // namespace

bool ConflitoDeBloqueio(const QSqlError& erro)
{
    const qlonglong codigo = codigoDoErro(erro);
    return codigo == isc_lock_conflict || codigo == isc_deadlock || codigo == isc_update_conflict
        || codigo == isc_lock_timeout;
}

bool LinhaTomadaPorOutro(const QSqlError& erro)
{
    const qlonglong codigo = codigoDoErro(erro);
    return ConflitoDeBloqueio(erro) || codigo == isc_unique_key_violation || codigo == isc_no_dup;
}
