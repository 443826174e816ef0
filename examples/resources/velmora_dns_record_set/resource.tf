resource "velmora_dns_zone" "shop" {
  name = "shop.example.com"
}

resource "velmora_dns_record_set" "example" {
  zone_id = velmora_dns_zone.shop.id
  name    = "www"
  type    = "A"
  ttl     = 300
  records = [
    { content = "203.0.113.10" },
    { content = "203.0.113.11" },
  ]
}
