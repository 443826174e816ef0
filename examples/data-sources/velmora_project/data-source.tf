resource "velmora_organization" "platform" {
  name = "platform-org"
}

resource "velmora_project" "tools" {
  organization_id = velmora_organization.platform.id
  name            = "tools"
}

data "velmora_project" "example" {
  id = velmora_project.tools.id
}
