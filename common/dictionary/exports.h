/*
 * Sets the columns of six export files with the same macro lists that describe the database
 * tables. Each row is marked EXPORT, with no encryption and structure version 0, and each key list
 * is empty, so records have no key to be found by and are handled in sequence. The lists yield the
 * record types and declarations here, and exports.cpp expands the same rows again to define the
 * objects. Callers reach them by name or through export_tables(). A new export needs its lists
 * here, a definition in exports.cpp and an entry in the array there, at the position callers
 * expect.
 */
#pragma once
// The comma-separated export files: one line per source record, the fields
// in this order. Each is a file whose name is set when it is written (in
// the export directory); declared, never registered with the upgrade
// library, and not among dict::all_tables().
#include <span>

#include "common/dictionary/declare.h"

// EXPTCUST: customers.
#define EXPTCUST_TABLE(T) T(EXPTCUST, ECS, EXPTCUST_Record, EXPTCUST_FIELDS, EXPTCUST_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
// List order is column order, so a field inserted or moved shifts the columns for whatever reads
// the file; adding at the end disturbs the least. Dates and times are text here, where the
// discovery tables keep USRDATE and USRTIME as LONG, so values must be formatted before they are
// assigned. The same name can differ between exports: USRDATE has 20 characters here and 10 in
// EXPTDEPT, DNUM is LONG in both of these but SHORT in EXPTPRSM, and DPHONE is DECIMAL in EXPTDEPT
// but text in the others that have it. Check type and width for each export before sharing copy
// code.
#define EXPTCUST_FIELDS(F)      \
    F(CNUM,     LONG)           \
    F(CNAME,    STRING(40))     \
    F(CADDR1,   STRING(20))     \
    F(CADDR2,   STRING(20))     \
    F(CCITY,    STRING(20))     \
    F(CSTATE,   STRING(2))      \
    F(CZIP,     STRING(15))     \
    F(CPHONE,   STRING(15))     \
    F(CFAX,     STRING(15))     \
    F(EMAIL,    STRING(60))     \
    F(PASSWORD, STRING(10))     \
    F(CACCTNUM, LONG)           \
    F(EDATE,    STRING(10))     \
    F(ETIME,    STRING(10))     \
    F(USRDATE,  STRING(20))     \
    F(USRTIME,  STRING(10))     \
    F(USRID,    STRING(8))      \
    F(DNUM,     LONG)           \
    F(DNAME,    STRING(40))     \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))
// The empty key list after each record is still required, because the table row names it; it takes
// the macro argument and expands to nothing. The three archive exports look alike but are not
// interchangeable. After SDATE, EXPTCLRV goes on with CDURAT, CLSTIME and TSKTIME, EXPTCLPT with
// CLSTIME, TSKTIME and CDURAT, and EXPTCLRQ has only CDURAT before STATNUM. SUPPORT closes
// EXPTCLRV and EXPTCLRQ but is absent from EXPTCLPT. Fill these records by field name and never by
// position. In EXPTCLRQ the WIDENED_LONG type marks REQNUM as a deliberate departure from the
// shared layout, so do not turn it back into a SHORT.
VLM_RECORD(EXPTCUST_Record, EXPTCUST_FIELDS)
#define EXPTCUST_KEYS(K)
EXPTCUST_TABLE(VLM_DECLARE_TABLE)

// EXPTDEPT: departments.
#define EXPTDEPT_TABLE(T) T(EXPTDEPT, EDP, EXPTDEPT_Record, EXPTDEPT_FIELDS, EXPTDEPT_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
#define EXPTDEPT_FIELDS(F)      \
    F(DNUM,     LONG)           \
    F(DNAME,    STRING(40))     \
    F(DADDR1,   STRING(20))     \
    F(DADDR2,   STRING(20))     \
    F(DCITY,    STRING(20))     \
    F(DSTATE,   STRING(2))      \
    F(DZIP,     STRING(15))     \
    F(DPHONE,   DECIMAL(6, 0))  \
    F(DFAX,     DECIMAL(6, 0))  \
    F(DCONTACT, STRING(25))     \
    F(DACCTNUM, LONG)           \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))     \
    F(USERDEF1, STRING(60))     \
    F(USERDEF2, STRING(60))     \
    F(USERDEF3, STRING(60))     \
    F(USERDEF4, STRING(60))     \
    F(USERDEF5, STRING(60))     \
    F(EDATE,    STRING(10))     \
    F(ETIME,    STRING(10))     \
    F(USRDATE,  STRING(10))     \
    F(USRTIME,  STRING(10))     \
    F(USRID,    STRING(8))
VLM_RECORD(EXPTDEPT_Record, EXPTDEPT_FIELDS)
#define EXPTDEPT_KEYS(K)
EXPTDEPT_TABLE(VLM_DECLARE_TABLE)

// EXPTCLRV: archived help-desk calls.
#define EXPTCLRV_TABLE(T) T(EXPTCLRV, ERV, EXPTCLRV_Record, EXPTCLRV_FIELDS, EXPTCLRV_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
#define EXPTCLRV_FIELDS(F)      \
    F(CALLNUM,  LONG)           \
    F(OPNDATE,  STRING(10))     \
    F(OPNTIME,  STRING(10))     \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))     \
    F(DEPTID,   SHORT)          \
    F(DEPTNAME, STRING(40))     \
    F(DPHONE,   STRING(15))     \
    F(CUSTID,   SHORT)          \
    F(CUSTNAME, STRING(40))     \
    F(CPHONE,   STRING(15))     \
    F(SYSID,    SHORT)          \
    F(SYSNAME,  STRING(40))     \
    F(PROBID,   SHORT)          \
    F(PROBCAT,  STRING(40))     \
    F(SEVERITY, BYTE)           \
    F(PRIORITY, BYTE)           \
    F(PROBABST, STRING(60))     \
    F(ORID,     SHORT)          \
    F(ORNAME,   STRING(40))     \
    F(ASSID,    SHORT)          \
    F(ASNAME,   STRING(40))     \
    F(SOLUID,   SHORT)          \
    F(SOLUTYPE, STRING(40))     \
    F(SDATE,    STRING(10))     \
    F(CDURAT,   STRING(6))      \
    F(CLSTIME,  STRING(10))     \
    F(TSKTIME,  STRING(10))     \
    F(STATNUM,  BYTE)           \
    F(STATUS,   STRING(8))      \
    F(SUPPORT,  STRING(1))
VLM_RECORD(EXPTCLRV_Record, EXPTCLRV_FIELDS)
#define EXPTCLRV_KEYS(K)
EXPTCLRV_TABLE(VLM_DECLARE_TABLE)

// EXPTCLPT: archived support tickets.
#define EXPTCLPT_TABLE(T) T(EXPTCLPT, ESP, EXPTCLPT_Record, EXPTCLPT_FIELDS, EXPTCLPT_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
#define EXPTCLPT_FIELDS(F)      \
    F(SUPNUM,   LONG)           \
    F(CALLNUM,  LONG)           \
    F(REQNUM,   SHORT)          \
    F(OPNDATE,  STRING(10))     \
    F(OPNTIME,  STRING(10))     \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))     \
    F(DEPTID,   SHORT)          \
    F(DEPTNAME, STRING(40))     \
    F(DPHONE,   STRING(15))     \
    F(CUSTID,   SHORT)          \
    F(CUSTNAME, STRING(40))     \
    F(CPHONE,   STRING(15))     \
    F(SYSID,    SHORT)          \
    F(SYSNAME,  STRING(40))     \
    F(SUPID,    SHORT)          \
    F(SUPCAT,   STRING(40))     \
    F(SEVERITY, BYTE)           \
    F(PRIORITY, BYTE)           \
    F(SUPABST,  STRING(60))     \
    F(ORID,     SHORT)          \
    F(ORNAME,   STRING(40))     \
    F(ASSID,    SHORT)          \
    F(ASNAME,   STRING(40))     \
    F(SOLUID,   SHORT)          \
    F(SOLUTYPE, STRING(40))     \
    F(SDATE,    STRING(10))     \
    F(CLSTIME,  STRING(10))     \
    F(TSKTIME,  STRING(10))     \
    F(CDURAT,   STRING(6))      \
    F(STATNUM,  BYTE)           \
    F(STATUS,   STRING(8))
VLM_RECORD(EXPTCLPT_Record, EXPTCLPT_FIELDS)
#define EXPTCLPT_KEYS(K)
EXPTCLPT_TABLE(VLM_DECLARE_TABLE)

// EXPTCLRQ: archived resource requests.
// REQNUM: SHORT in the shared layout, LONG here as in FILECLRQ (see dict::widenings()).
#define EXPTCLRQ_TABLE(T) T(EXPTCLRQ, ERQ, EXPTCLRQ_Record, EXPTCLRQ_FIELDS, EXPTCLRQ_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
#define EXPTCLRQ_FIELDS(F)      \
    F(REQNUM,   WIDENED_LONG)   \
    F(OPNDATE,  STRING(10))     \
    F(OPNTIME,  STRING(10))     \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))     \
    F(DEPTID,   SHORT)          \
    F(DEPTNAME, STRING(40))     \
    F(DPHONE,   STRING(15))     \
    F(CUSTID,   SHORT)          \
    F(CUSTNAME, STRING(40))     \
    F(CPHONE,   STRING(15))     \
    F(SYSID,    SHORT)          \
    F(SYSNAME,  STRING(40))     \
    F(REQID,    SHORT)          \
    F(REQCAT,   STRING(40))     \
    F(PRIORITY, BYTE)           \
    F(REQABST,  STRING(60))     \
    F(ESTCOST,  REAL)           \
    F(ACTCOST,  REAL)           \
    F(DIFCOST,  REAL)           \
    F(ORID,     SHORT)          \
    F(ORNAME,   STRING(40))     \
    F(ASSID,    SHORT)          \
    F(ASNAME,   STRING(40))     \
    F(SOLUID,   SHORT)          \
    F(SOLUTYPE, STRING(40))     \
    F(SDATE,    STRING(10))     \
    F(CDURAT,   STRING(6))      \
    F(STATNUM,  BYTE)           \
    F(STATUS,   STRING(8))      \
    F(APPNUM,   BYTE)           \
    F(APPROVAL, STRING(8))      \
    F(SUPPORT,  STRING(1))
VLM_RECORD(EXPTCLRQ_Record, EXPTCLRQ_FIELDS)
#define EXPTCLRQ_KEYS(K)
EXPTCLRQ_TABLE(VLM_DECLARE_TABLE)

// EXPTPRSM: purchase requests.
#define EXPTPRSM_TABLE(T) T(EXPTPRSM, EPR, EXPTPRSM_Record, EXPTPRSM_FIELDS, EXPTPRSM_KEYS, VLM_NO_MEMOS, EXPORT, NONE, 0)
#define EXPTPRSM_FIELDS(F)      \
    F(PRNUM,    LONG)           \
    F(RRNUM,    LONG)           \
    F(ODATE,    STRING(10))     \
    F(OTIME,    STRING(10))     \
    F(PDATE,    STRING(10))     \
    F(CDATE,    STRING(10))     \
    F(CTIME,    STRING(10))     \
    F(OPNDAYS,  STRING(6))      \
    F(WAITDAYS, STRING(6))      \
    F(USERID,   STRING(8))      \
    F(USRNUM,   SHORT)          \
    F(USRNAME,  STRING(30))     \
    F(VNAME,    STRING(40))     \
    F(VNUM,     SHORT)          \
    F(VADDR1,   STRING(30))     \
    F(VADDR2,   STRING(30))     \
    F(VCITY,    STRING(30))     \
    F(VSTATE,   STRING(2))      \
    F(VZIP,     STRING(15))     \
    F(VPHONE,   STRING(15))     \
    F(VFAX,     STRING(15))     \
    F(VORDER,   LONG)           \
    F(VCONTACT, STRING(40))     \
    F(CNAME,    STRING(40))     \
    F(CPHONE,   STRING(15))     \
    F(DNAME,    STRING(40))     \
    F(DNUM,     SHORT)          \
    F(DPHONE,   STRING(15))     \
    F(DACCTNUM, LONG)           \
    F(CMPNUM,   SHORT)          \
    F(CMPNAME,  STRING(40))     \
    F(IORDER,   LONG)           \
    F(GTOTAL,   REAL)           \
    F(STATUS,   STRING(1))      \
    F(PRTYPE,   STRING(1))      \
    F(CLOSE,    STRING(1))
VLM_RECORD(EXPTPRSM_Record, EXPTPRSM_FIELDS)
#define EXPTPRSM_KEYS(K)
EXPTPRSM_TABLE(VLM_DECLARE_TABLE)

namespace dict {
// The six, in the order of the export window's choices' files.
std::span<const rt::TableDecl* const> export_tables();
}  // namespace dict
