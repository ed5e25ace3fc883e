#pragma once
// Cuts an SQL script into its commands at the terminator (";" unless the script changes
// it), never inside a quoted literal or identifier, a comment or a dollar-quoted body.
// The client-side commands "SET TERM <new> <old>" (Firebird's isql) and
// "DELIMITER <new>" (MySQL's client) change the terminator and are not commands
// themselves. A command's text is returned without its terminator, without the comments
// and blanks in front of it, trimmed; a piece that holds only comments is no command.
// One pass over the text. Used by the SQL script runners and the hook-script runner.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What differs between the kinds' lexical rules.
enum class DialetoScript {
    Generico,     // standard quotes and comments; [bracketed] names
    Firebird,
    PostgreSQL,   // $tag$ bodies, nested /* */, E'' strings with backslash escapes
    MySQL,        // backslash escapes in strings, `names`, "#" comments, "-- " comments
};

// The dialect of a kind name (exact names; any other kind is Generico).
DialetoScript DialetoScriptDoTipo(const QString& tipoBase);

struct ComandoScript {
    QString texto;             // without its terminator
    bool procedural = false;   // ended by a terminator the script set, or holds a $tag$ body
};

struct ScriptDividido {
    QList<ComandoScript> comandos;
    bool terminadorDoScript = false;   // the script changed its terminator (SET TERM, DELIMITER)
};

ScriptDividido DividirScriptSQL(const QString& script, DialetoScript dialeto);

// The splitter's description of a command: "<SQL> [" + text + "]" for a statement,
// "<PL/SQL> [" + text + "]" for a procedural block.
QString DescricaoComando(const ComandoScript& comando);

// The part of AText after its first "[" up to its end, less the last character; without
// "[" the whole text less its last character; an empty text gives an empty text.
QString GetTextoEntreColchetes(const QString& AText);

// The text without its statement terminators (";" outside literals, names, comments and
// bodies); a ";" inside a literal stays.
QString RemoverTerminadores(const QString& sql, DialetoScript dialeto);

// The parameters of a statement in order of first appearance: "?" for each positional
// one, the name (without ":") for each distinct named one; nothing inside literals,
// names, comments or bodies, and no "::" cast.
QStringList ParametrosDoComando(const QString& sql, DialetoScript dialeto);

// Whether the text is one statement, ended or not by ";" (blanks and comments may follow
// it): no other ";" outside literals, names, comments and bodies, and none of those left
// open at the end of the text (a line comment on the last line counts as open). Gives the
// length of the statement's code without its terminator and what follows; nullopt for an
// empty text, several statements or an open region. One pass over the text.
std::optional<qsizetype> ComandoUnico(const QString& sql, DialetoScript dialeto);
