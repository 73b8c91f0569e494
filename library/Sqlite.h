#pragma once
// A small RAII layer over SQLite's C API: a connection, prepared statements and
// transactions. Failures throw DatabaseError with SQLite's own words.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace library {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement;

class Connection {
public:
    // Opens (creating when `create`) the database file. Each thread uses a connection of its
    // own; a connection is never shared between threads.
    Connection(const std::string& path, bool create);
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs statements that return no rows.
    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql);
    std::int64_t LastInsertId() const;
    int Changes() const;
    // A single value of a one-row query (NULL or no row: nullopt).
    std::optional<std::int64_t> QueryInteger(std::string_view sql);

    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(const std::string& what) const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in SQLite. Text is bound as a copy.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    // Named apart from Bind: an int argument would fit both overloads.
    Statement& BindReal(int index, double value);
    // Without a copy: the text must stay until the statement is reset.
    Statement& BindStatic(int index, std::string_view text);
    Statement& BindNull(int index);
    // Binds, or NULL when empty.
    Statement& Bind(int index, const std::optional<std::int64_t>& value);

    // True while a row is there to read.
    bool Step();
    // Steps to the end (for statements without rows) and resets for the next use.
    void Run();
    // Ready for the next use: the cursor reset and the parameters cleared.
    void Reset();

    std::int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::string_view TextView(int column) const;  // valid until the next Step or Reset
    bool IsNull(int column) const;

private:
    friend class Connection;
    Statement(const Connection* connection, sqlite3_stmt* statement)
        : connection_(connection), statement_(statement) {}

    const Connection* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE on construction; ROLLBACK in the destructor unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

private:
    Connection& connection_;
    bool open_ = true;
};

// A read transaction (BEGIN DEFERRED) for a group of queries, ended in the destructor.
// Inside an open transaction it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction();

private:
    Connection& connection_;
    bool began_ = false;
};

}  // namespace library
