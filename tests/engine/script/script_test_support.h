#pragma once
// Helpers of the script tests: compile a text and run its fMain, describe values the way
// the tables of the tests write them, and the knowledge-base fixture with VESK_FUNCOES.
#include "common/text/regional_settings.h"
#include "engine/script/script_program.h"

#include <QString>
#include <functional>
#include <string>

// "Empty", "Null", "Boolean True", "Integer 5", "Double 2,5", "Date 25/12/2024",
// "String 'ab'" (pt-BR formats).
std::string Descrever(const script::Value& v);

// Compiles the text (no user-function prefix) and runs fMain with the value. Gives the
// description of the result, "Erro: <message>" for a run-time error, or
// "Compilação (l:c): <message>" when it does not compile.
std::string Rodar(const QString& codigo, const script::Value& valor = script::Value::null(),
                  const RegionalSettings& regional = RegionalSettings::PtBr());

// "<antes> function fMain(V: Variant): Variant; begin <preparo> Result := <expressao>; end;"
std::string Avaliar(const QString& expressao, const QString& antes = QString(), const QString& preparo = QString());

// "(l:c) message" of a text that does not compile, or "" when it compiles.
std::string ErroDeCompilacao(const QString& codigo);

// How a call of the program's fMain ended: "Limite: <message>" (a limit of the run: a text,
// an array, the memory, the time), "Interrompido: <message>" (a stop request, the call
// depth), "Erro: <message>" (an error the script could have caught), or the description of
// its result. With a watch above 0 ms a stop is requested once that time has passed, so
// that a call that would never end still ends, as "Interrompido: ...".
std::string Desfecho(script::Executor& ex, const script::CompiledProgram& p, int vigiaMs = 0);

// Runs the work on a thread of its own with a stack of the given size (a worker smaller than
// the 8 MB a thread gets by default); false when the thread could not be started.
bool RodarComPilha(size_t bytes, const std::function<void()>& trabalho);
