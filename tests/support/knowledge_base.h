#pragma once
// Knowledge bases for tests: settings of a knowledge-base connection to a Firebird file,
// and a new knowledge base created and brought to the current schema.
#include "common/connection/connection_settings.h"

#include <QString>

// Settings of a knowledge-base connection (embedded, SYSDBA) to the given file.
ConnectionSettings knowledgeBaseSettings(const QString& path);

// Creates a knowledge base in the folder with CriarBaseConhecimento and applies every
// upgrade step; returns its path. Throws std::runtime_error when either part fails.
QString createKnowledgeBase(const QString& folder, const QString& name = QStringLiteral("kb.fdb"));

// A copy, in the folder, of an upgraded knowledge base made once per test process
// (much faster than createKnowledgeBase for every test); returns its path.
QString copyOfKnowledgeBase(const QString& folder, const QString& name = QStringLiteral("kb.fdb"));

// A copy, in the folder, of a knowledge base made once per test process with the default
// character set UTF8 in pages of 8192 bytes and upgraded as far as it goes: steps 38, 109
// and 136, which such a base cannot hold, are recorded as failed; returns its path.
QString copyOfUtf8KnowledgeBase(const QString& folder, const QString& name = QStringLiteral("kb.fdb"));
