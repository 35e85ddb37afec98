#pragma once

#include <QString>
#include <QStringList>

// Which shop database the program works on: the embedded file (the default, no set-up), a
// PostgreSQL server reached by its address, or an ODBC data source that names one.
struct DatabaseTarget
{
    enum class Kind
    {
        File,
        Server,
        Odbc
    };

    Kind kind = Kind::File;
    // The file's path, the server's postgresql:// address, or the data source's name.
    QString location;

    static DatabaseTarget file(const QString& path) { return {Kind::File, path}; }
    static DatabaseTarget server(const QString& url) { return {Kind::Server, url}; }
    static DatabaseTarget odbc(const QString& dataSource) { return {Kind::Odbc, dataSource}; }

    bool isServer() const { return kind != Kind::File; }
    // What the status bar and About say: the file, or the server without its password.
    QString describe() const;

    // The settings file in the platform's configuration folder (tavlin.conf, following
    // XDG_CONFIG_HOME), whose [database] section names file=, server= or odbc=.
    static QString settingsPath();
    // The target the settings file names, or the default file when it names none. Throws
    // DbError when it names more than one.
    static DatabaseTarget fromSettings(const QString& settingsFile, const QString& defaultFile);
};

// The parts of a postgresql://user[:password]@host[:port]/database[?key=value&...] address.
struct ServerAddress
{
    QString user;
    QString password;
    QString host;
    int port = 5432;
    QString database;
    // Further connection keywords (sslmode=require, ...), each "key=value".
    QStringList options;

    // Throws DbError naming what is wrong with the address.
    static ServerAddress parse(const QString& url);
};
