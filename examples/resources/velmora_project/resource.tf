resource "velmora_organization" "research" {
  name = "research"
}

resource "velmora_project" "example" {
  organization_id = velmora_organization.research.id
  name            = "genomics"
}
