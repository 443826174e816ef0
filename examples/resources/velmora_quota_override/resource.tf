resource "velmora_organization" "labs" {
  name = "labs"
}

resource "velmora_project" "render_farm" {
  organization_id = velmora_organization.labs.id
  name            = "render-farm"
}

resource "velmora_quota_override" "example" {
  project_id = velmora_project.render_farm.id
  dimension  = "compute.vcpus"
  limit      = 128
}
