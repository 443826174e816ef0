resource "velmora_dns_zone" "example" {
  name        = "example.com"
  comment     = "Public zone of the web site"
  default_ttl = 3600
}
