// velmora_acm_domain: one DNS name of a project bound to the solver that
// answers the DNS-01 challenges of its public certificates. The
// constructor is in acm.h.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_

#include <tuple>

#include "api/gen/loadbalancing.gen.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace acm {

struct domainModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Domain;
  tf::types::StringValue Solver;
  tf::types::StringValue CredentialID;
  tf::types::StringValue Arn;
  tf::types::StringValue State;
  tf::types::StringValue StateReason;
  tf::types::StringValue CnameName;
  tf::types::StringValue CnameTarget;
  tf::types::StringValue CnameInstruction;
  tf::types::StringValue VerifiedAt;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &domainModel::ID},
      tf::types::Field{"project_id", &domainModel::ProjectID},
      tf::types::Field{"domain", &domainModel::Domain},
      tf::types::Field{"solver", &domainModel::Solver},
      tf::types::Field{"credential_id", &domainModel::CredentialID},
      tf::types::Field{"arn", &domainModel::Arn},
      tf::types::Field{"state", &domainModel::State},
      tf::types::Field{"state_reason", &domainModel::StateReason},
      tf::types::Field{"cname_name", &domainModel::CnameName},
      tf::types::Field{"cname_target", &domainModel::CnameTarget},
      tf::types::Field{"cname_instruction", &domainModel::CnameInstruction},
      tf::types::Field{"verified_at", &domainModel::VerifiedAt},
  };
};

// Copies an API binding into `model`. A domain the model spells in other
// letter case stays as spelt; so does a configured empty credential.
void applyDomain(domainModel& model, const gen::AcmDomainBinding& binding);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
