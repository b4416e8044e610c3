#pragma once
// The shapes of the per-key work tables the analyses of several programs
// fill (the help desk's, the resource requests'): one row per department,
// customer, user or support category.
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/analysis.h"

namespace analyses {

// clang-format off
inline constexpr ui::AnalysisRows kDepartmentRows{&FILETMDP, &FILEDEPT, DEP_DP_KEY, DEP.DNUM, DEP.DNAME,
                                                  TDP.DNUM,  TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT};
// Each customer with its department's number and name.
inline constexpr ui::AnalysisRows kCustomerRows{&FILETMCS, &FILECSDB, CDB_NM_KEY, CDB.CNUM, CDB.CNAME,
                                                TCS.CNUM,  TCS.CNAME, TCS.CLO_ISSUE, TCS.CLO_PRCNT,
                                                ui::AnalysisRows::Lookup{CDB.DNUM, &FILEDEPT, DEP_DP_KEY, DEP.DNUM,
                                                                         DEP.DNAME, TCS.DNUM, TCS.DNAME}};
inline constexpr ui::AnalysisRows kUserRows{&FILETMUS, &FILEUSER, USR_NR_KEY, USR.USRNUM, USR.UNAME,
                                            TUS.USRNUM, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT};
inline constexpr ui::AnalysisRows kCategoryRows{&FILETMCT, &FILECTSS, CSS_CAT_KEY, CSS.CATNUM, CSS.CATNAME,
                                                TCT.CATNUM, TCT.CATNAME, TCT.CLO_ISSUE, TCT.CLO_PRCNT};
// clang-format on

}  // namespace analyses
