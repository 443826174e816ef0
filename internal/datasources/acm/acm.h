// The certificate area's data sources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_ACM_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_ACM_H_

#include <memory>

#include "framework/datasource/datasource.h"

namespace acm {

std::unique_ptr<tf::datasource::DataSource> NewCertificateDataSource();
std::unique_ptr<tf::datasource::DataSource> NewCertificatesDataSource();

}  // namespace acm

#endif  // VELMORA_INTERNAL_DATASOURCES_ACM_ACM_H_
