// The kind predicates every layer asks instead of spelling kind names.
#include "common/connection/database_kind.h"

#include <gtest/gtest.h>

TEST(DatabaseKind, IsKindMatchesExactlyTheKindsOwnName)
{
    for (const QString& nome : NomesTiposBase()) {
        SCOPED_TRACE(nome.toStdString());
        // KindFromName is dereferenced without a check, so every name that NomesTiposBase lists
        // must resolve to a kind.
        const DatabaseKind kind = *KindFromName(nome);
        EXPECT_TRUE(IsKind(nome, kind));
        // Flips the whole name's case: an all-uppercase name is probed lowercased, and any other
        // name uppercased. This way the probe differs whenever the name holds a cased letter.
        EXPECT_FALSE(IsKind(nome.toUpper() == nome ? nome.toLower() : nome.toUpper(), kind)) << "letter case counts";
        EXPECT_FALSE(IsKind(QLatin1Char(' ') + nome, kind)) << "nothing is trimmed";
        for (const QString& outro : NomesTiposBase()) {
            if (outro != nome)
                EXPECT_FALSE(IsKind(outro, kind));
        }
    }
    // A null name matches no kind. Firebird is just the sample kind asked here.
    EXPECT_FALSE(IsKind(QString(), DatabaseKind::Firebird));
}

TEST(DatabaseKind, TheFirebirdFamilyIsFirebirdAndInterbaseOnly)
{
    for (const QString& nome : NomesTiposBase()) {
        SCOPED_TRACE(nome.toStdString());
        const bool familia = nome == QLatin1String("Firebird") || nome == QLatin1String("Interbase");
        EXPECT_EQ(IsFirebirdFamily(nome), familia);
        EXPECT_EQ(IsFirebirdFamily(*KindFromName(nome)), familia);
    }
    EXPECT_FALSE(IsFirebirdFamily(QStringLiteral("firebird")));
}
