resource "velmora_certificate" "portal" {
  type        = "private"
  domain_name = "portal.example.com"
}

resource "velmora_front_door_aliases" "example" {
  aliases = [
    { name = "portal.example.com", certificate_id = velmora_certificate.portal.id },
  ]
}
