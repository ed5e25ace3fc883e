#pragma once
// The knowledge base's upgrade step that leaves no reversible password behind: every
// user whose VESK_USUARIO_SENHA still holds the old scrambled form (which anyone with the
// table can read back) gets the salted hash of that password instead, so the user signs
// in as before. A stored text that is neither a hash nor a scrambled password (no typed
// password could match it) is left as it is: it discloses nothing.
class QSqlDatabase;

// Runs inside the step's transaction; raises ErroBaseConhecimento when a row cannot be
// read or written (the step then fails and nothing of it stays).
void RehashSenhasLegadas(QSqlDatabase& db);
