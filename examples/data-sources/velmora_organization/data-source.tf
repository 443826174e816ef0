resource "velmora_organization" "lookup" {
  name = "lookup-org"
}

data "velmora_organization" "example" {
  id = velmora_organization.lookup.id
}
