#pragma once
// The program-wide list of running script objects by name ("CodeImplement" + number), in
// place of the application's component list: fGetValueField and fGetCompareValue find
// their run here. Guarded: conversion threads register, remove and look up concurrently.
// An object is only handed to the thread that created it, because its dataset and
// connections may only be used there.
#include "common/errors/ostravelt_error.h"
#include <QHash>
#include <QString>
#include <mutex>
#include <stdexcept>
#include <thread>

class TCodeImplement;

class ErroNomeDuplicado : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

class ScriptRegistry {
public:
    static ScriptRegistry& instance();

    // Raises ErroNomeDuplicado when an object with the name (in any letter case) exists.
    void registrar(const QString& nome, TCodeImplement* objeto);
    void remover(const QString& nome, const TCodeImplement* objeto);
    // The object of that name created by the calling thread, or none.
    TCodeImplement* buscarNestaThread(const QString& nome) const;
    bool existe(const QString& nome) const;

private:
    struct Entrada {
        TCodeImplement* objeto;
        std::thread::id thread;
    };
    mutable std::mutex mutex_;
    QHash<QString, Entrada> objetos_;
};
