resource "velmora_organization" "quota_view" {
  name = "quota-view-org"
}

resource "velmora_project" "quota_view" {
  organization_id = velmora_organization.quota_view.id
  name            = "quota-view"
}

data "velmora_project_quotas" "example" {
  project_id = velmora_project.quota_view.id
}
