/*
 * Keeps the map from name to object behind one mutex. Names are stored in upper case, so
 * registering, removing and looking up ignore letter case. Each entry records the thread that
 * registered it, and a lookup answers only that thread. Removal needs the same object pointer, so
 * an old object cannot remove a name that another object holds.
 */
#include "engine/script/script_registry.h"

ScriptRegistry& ScriptRegistry::instance()
{
    static ScriptRegistry registro;
    return registro;
}

void ScriptRegistry::registrar(const QString& nome, TCodeImplement* objeto)
{
    std::lock_guard lock(mutex_);
    const QString chave = nome.toUpper();
    if (objetos_.contains(chave))
        throw ErroNomeDuplicado(QStringLiteral("Já existe um componente com o nome %1.").arg(nome).toStdString());
    objetos_.insert(chave, {objeto, std::this_thread::get_id()});
}

void ScriptRegistry::remover(const QString& nome, const TCodeImplement* objeto)
{
    std::lock_guard lock(mutex_);
    const QString chave = nome.toUpper();
    auto it = objetos_.find(chave);
    if (it != objetos_.end() && it->objeto == objeto)
        objetos_.erase(it);
}

TCodeImplement* ScriptRegistry::buscarNestaThread(const QString& nome) const
{
    std::lock_guard lock(mutex_);
    auto it = objetos_.constFind(nome.toUpper());
    if (it == objetos_.constEnd() || it->thread != std::this_thread::get_id())
        return nullptr;
    return it->objeto;
}

bool ScriptRegistry::existe(const QString& nome) const
{
    std::lock_guard lock(mutex_);
    return objetos_.contains(nome.toUpper());
}
