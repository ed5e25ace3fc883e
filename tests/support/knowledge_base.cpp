#include "tests/support/knowledge_base.h"

ConnectionSettings knowledgeBaseSettings(const QString& path)
{
    ConnectionSettings s;
    s.kind = QStringLiteral("Firebird");
    s.database = path;
    s.user = QStringLiteral("SYSDBA");
    s.password = QStringLiteral("masterkey");
    s.charSet = QStringLiteral("ISO8859_1");
    s.dialect = QStringLiteral("3");
    s.knowledgeBase = true;
    return s;
}
