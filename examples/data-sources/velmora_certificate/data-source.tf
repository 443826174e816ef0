resource "velmora_certificate" "status" {
  type        = "private"
  domain_name = "status.example.com"
}

data "velmora_certificate" "example" {
  id = velmora_certificate.status.id
}
