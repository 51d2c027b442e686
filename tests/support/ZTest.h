// The fixture of every test: fresh temporary program, data, settings and
// home folders, a scripted dialog responder, and the program-wide state
// reset before the test starts.
#pragma once

#include "QtPrinters.h"
#include "ScriptedResponder.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ZTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Folders of this test, each ending in "/".
    QString programDir() const { return m_root + QStringLiteral("program/"); }
    QString dataDir() const { return m_root + QStringLiteral("program/MuhData/"); }
    QString settingsDir() const { return m_root + QStringLiteral("config/Tarvena/"); }
    QString homeDir() const { return m_root + QStringLiteral("home/"); }
    QString tempDir() const { return m_root + QStringLiteral("tmp/"); }

    // Helpers for files.
    static QByteArray readBytes(const QString &path);
    static void writeBytes(const QString &path, const QByteArray &bytes);

    ScriptedResponder dialogs;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

// Resets every program-wide value of every folder to its start value.
void resetProgramState();
