/*
 * Fills the four name arrays with lower-case Portuguese names. Every other setting comes from the
 * member initialisers in the header, so PtBr() and a default-built value hold the same settings.
 */
#include "common/text/regional_settings.h"

RegionalSettings::RegionalSettings()
{
    RegionalSettings& r = *this;
    // Index 0 is January and index 11 is December, in the order the header's arrays declare.
    r.ShortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
                         QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                         QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    r.LongMonthNames = {QStringLiteral("janeiro"),  QStringLiteral("fevereiro"), QStringLiteral("março"),
                        QStringLiteral("abril"),    QStringLiteral("maio"),      QStringLiteral("junho"),
                        QStringLiteral("julho"),    QStringLiteral("agosto"),    QStringLiteral("setembro"),
                        QStringLiteral("outubro"),  QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // Days start at Sunday (index 0), and "sáb" and the long names carry accents, so the texts are
    // not ASCII.
    r.ShortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                       QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    r.LongDayNames = {QStringLiteral("domingo"),       QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                      QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),  QStringLiteral("sexta-feira"),
                      QStringLiteral("sábado")};
}
