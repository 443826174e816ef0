resource "velmora_organization" "finance" {
  name = "finance"
}

resource "velmora_project" "ledger" {
  organization_id = velmora_organization.finance.id
  name            = "ledger"
}

resource "velmora_quota_allocation" "example" {
  organization_id = velmora_organization.finance.id
  project_id      = velmora_project.ledger.id
  dimension       = "compute.vcpus"
  limit           = 64
}
