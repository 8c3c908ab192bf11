// Runs a program of the build the way a user does and keeps what it said.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

struct TRun {
    int Code = -1;  // -1: crashed or timed out
    std::string Out, Err;
};

inline TRun RunProgram(const char* Program, const std::vector<std::string>& Args) {
    QStringList args;
    for (const std::string& a : Args) args << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromUtf8(Program), args);
    TRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.Err = "timed out";
        return r;
    }
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput().toStdString();
    r.Err = p.readAllStandardError().toStdString();
    return r;
}
