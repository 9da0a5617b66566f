// The libpq functions the PostgreSQL store calls, as a table, opened when a PostgreSQL store
// is asked for (RunTimeLibrary): libpq brings in TLS, Kerberos and LDAP, some twenty shared
// libraries that the client (which carries the service for its embedded SQLite store) and a
// service on SQLite would otherwise map and relocate at every start for nothing.
#pragma once
#include <libpq-fe.h>

#include <string>

namespace tz::score {

struct PostgresLibrary {
  PGconn* (*connectdb)(const char* conninfo) = nullptr;
  ConnStatusType (*status)(const PGconn* conn) = nullptr;
  void (*reset)(PGconn* conn) = nullptr;
  void (*finish)(PGconn* conn) = nullptr;
  char* (*errorMessage)(const PGconn* conn) = nullptr;
  PQnoticeProcessor (*setNoticeProcessor)(PGconn* conn, PQnoticeProcessor proc,
                                          void* arg) = nullptr;
  PGresult* (*prepare)(PGconn* conn, const char* name, const char* query, int nParams,
                       const Oid* paramTypes) = nullptr;
  PGresult* (*exec)(PGconn* conn, const char* query) = nullptr;
  PGresult* (*execPrepared)(PGconn* conn, const char* name, int nParams, const char* const* values,
                            const int* lengths, const int* formats, int resultFormat) = nullptr;
  ExecStatusType (*resultStatus)(const PGresult* res) = nullptr;
  char* (*resultErrorMessage)(const PGresult* res) = nullptr;
  int (*ntuples)(const PGresult* res) = nullptr;
  char* (*getvalue)(const PGresult* res, int row, int column) = nullptr;
  int (*getlength)(const PGresult* res, int row, int column) = nullptr;
  void (*clear)(PGresult* res) = nullptr;

  // The table, loaded on the first call and kept for the process; null when the library or
  // one of its functions cannot be found (`error` says which).
  static const PostgresLibrary* Get(std::string* error);
};

}  // namespace tz::score
